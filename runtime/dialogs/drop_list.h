// The list of a drop combo: opened below the combo as a popup window with a modal loop of its
// own on the combo's thread; the row chosen becomes the combo's selection.
#pragma once

#include <cstdint>

namespace rt {

class Window;

// Opens the list of `owner`'s drop combo `field` and returns once it is closed. A row chosen
// with the mouse, Enter or Tab is selected in the combo, which then gets the new-selection
// event; Esc, F4, Alt+Down or a press outside close it with nothing chosen. A combo without
// rows opens nothing.
void DropList(Window& owner, int32_t field);

}  // namespace rt
