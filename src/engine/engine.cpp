// Keeps the library non-empty while its files are being written.
