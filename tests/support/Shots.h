#pragma once

#include <QString>

class QImage;
class QWidget;

// Pictures a person looks at after a test run (windows, documents, sounds). They are written
// only when QUORVIX_TEST_SHOTS names a folder, each file named after the test program first, so
// a plain run writes nothing outside its sandbox and tests running side by side never share a
// file.

// Where a shot called `name` goes ("quorvix-tolvek.png"), or an empty text when shots are off.
QString ShotPath(const QString& name);
// Saves the window as it is drawn now, when shots are on.
void SaveShot(QWidget* window, const QString& name);
void SaveShot(const QImage& picture, const QString& name);
// Copies a file the test made (a PDF), when shots are on.
void CopyShot(const QString& file, const QString& name);
