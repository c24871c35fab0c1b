// The model back to its state at program load: the program-wide flags and
// curr_file, the image, and every parameter object in the order the image
// is unpacked (the channel table takes its size from mem_size, which the
// option object's reset sets first).
#pragma once

void reset_model_state();
