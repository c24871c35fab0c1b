// Everything back to the values at program load, layer by layer from the
// bottom: the model, the toolkit's screen and events, the dialogs, the
// screens and the main loop. Tests call it before each case.
#pragma once

void reset_program_state();
