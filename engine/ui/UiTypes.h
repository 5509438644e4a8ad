#pragma once

namespace hunt {

// Makes the interface's components known to scene files and the console by name.
void registerUiTypes();

}  // namespace hunt
