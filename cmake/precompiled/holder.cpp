// The object a set of precompiled headers is built beside; the headers are what the other targets reuse.
