// The recorder helper replaces this file.
