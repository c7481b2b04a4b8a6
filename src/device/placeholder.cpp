// The device helper replaces this file.
