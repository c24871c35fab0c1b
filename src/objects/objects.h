// The driver that moves the image to and from every parameter object, in
// the fixed order.
#pragma once

// Unpack the whole image into every parameter object.
void extract(unsigned char* image);

// Clear the owned bytes, pack every object into the image and write the
// checksums (the extension checksum only when mem_size is 1).
void format(unsigned char* image);

// A save clears some bit of the image byte (an object owns it, or the map
// clears it).
bool save_clears(int byte);
