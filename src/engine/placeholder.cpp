// The engine helper replaces this file.
