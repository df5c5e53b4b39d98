// Lets a library that has no sources of its own yet still build.
