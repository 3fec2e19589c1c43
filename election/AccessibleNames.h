#pragma once

class QWidget;

// Names and descriptions, in Portuguese, that a screen reader announces for the controls of the
// booth and of the release station, found by their designed names.
namespace AccessibleNames {

void NameBooth(QWidget* booth);
void NameReleaseStation(QWidget* station);

} // namespace AccessibleNames
