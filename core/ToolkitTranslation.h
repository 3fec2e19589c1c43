#pragma once

#include <QString>

// The toolkit's own texts (standard buttons and dialogs) in Brazilian Portuguese.
namespace ToolkitTranslation {

// Loads "qtbase_pt_BR.qm" from "translate" in the program's folder, else from Qt's own
// translations folder, and installs it in place of an earlier one. Returns the file loaded;
// empty when none was found, and the texts stay in the toolkit's own language.
QString Load(const QString& programFolder);

} // namespace ToolkitTranslation
