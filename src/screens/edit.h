// Running a parameter page of the image's objects.
#pragma once

#include "state/globals.h"
#include "ui/page.h"

// The page loop; a change made on the page marks the data edited.
inline void edit_page(Page& page) {
  if (page.run()) data_edited = 1;
}
