#pragma once

#include <QString>

// Where the programs keep their files. Both programs follow one rule, so they always meet in the
// same working folder:
//
// - A program folder that holds the database template "void.sqlite" and is writable is a
//   self-contained installation folder (the build's quorvix-app, a copy on a pen drive): it is
//   the working folder, as it always was.
// - Otherwise the programs are installed read-only (for example /usr/bin, with the shipped files
//   in /usr/share/quorvix) and the working folder is a data folder: the one named by the setting
//   "PastaDeDados" of the per-user file ~/.config/quorvix/quorvix.ini (or, for every user of the
//   computer, /etc/xdg/quorvix/quorvix.ini), else the per-user data folder
//   ~/.local/share/quorvix. The shipped files are copied into it when missing or outdated.
namespace DataFolder {

// The folder of the shipped read-only files (template, sound, licence, samples, translations,
// documents) for a program in programFolder.
QString ShippedFolder(const QString& programFolder);

// The working folder for a program in programFolder, following the rule above. Creates nothing.
QString WorkingFolder(const QString& programFolder);

// Chooses the working folder, prepares it from the shipped files and makes it the process's
// current folder. Returns it; a folder that cannot be prepared is a QuorvixError for the user.
QString Enter(const QString& programFolder);

// The shipped folder of the last Enter(), or empty: where documents are looked up after the
// working folder.
QString Shipped();

// The per-user settings file that may name another data folder.
QString SettingsFile();

} // namespace DataFolder
