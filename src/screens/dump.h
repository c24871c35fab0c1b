// The memory dump (Shift+F9 on the main screen): the image as it is in
// memory, in hexadecimal, 256 bytes a page. It packs nothing first and
// changes nothing.
#pragma once

class zBox;

// Runs the view until it is closed.
void dump_data();

// Draws the page whose first 32-byte row is first_row and waits for a paging
// command: -1 close, 1 previous page, 0 next page.
int dump_page(zBox& box, int first_row);
