// The shared library's own translation unit: all it holds comes from the host archive.
