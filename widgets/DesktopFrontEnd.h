#pragma once

// What a program's entry installs so the layers below the windows reach the user: the message
// boxes for their messages and questions, and the settings dialog for missing database settings.
namespace DesktopFrontEnd {

void Install();

} // namespace DesktopFrontEnd
