// The graph helper replaces this file.
