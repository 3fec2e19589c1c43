#pragma once

// The window borders the programs use.
enum class TBorderStyle {
    Sizeable,  // title bar with minimise, maximise and close; resizable
    Dialog,    // title bar with close only; fixed size
    ToolWindow // slim tool title bar with close; fixed size
};
