// The display helper replaces this file.
