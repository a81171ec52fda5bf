// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listing a diskette and putting one file into place. The DOS attribute byte is carried here by the
// permission bits: read-only means no write bit; hidden files (a leading "."), folders, links and other
// files that are not regular are never listed.
// Errors: exceptions (InstallError with the message the player sees), since any failure ends the whole
// installation at once, however deep in the copying it happens.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace install {

// An error that ends an installation run; the standard error report shows Message.
struct InstallError {
  QString Message;
};

struct SourceEntry {
  QString Name;           // bare file name as shown; a name that is not UTF-8 shows replacement characters
  QByteArray NativeName;  // the same name in the file system's own bytes, which open it
  mode_t Attributes;      // permission bits (07777 masked to 0777)
};

// The regular, non-hidden files of `sourceDir`, sorted by name so every run sees the same order. Names
// are listed by their bytes, so a name made on another system (not UTF-8) is listed too. Each entry left
// out (hidden, a folder, a link, a device) leaves a warning. Throws InstallError naming the folder and
// the system's reason when the folder cannot be read.
QList<SourceEntry> ListSourceFiles(const QString& sourceDir);

// The name of the temporary files that CopyIntoPlace makes, "." + this + six letters or digits.
inline constexpr char TemporaryCopyPrefix[] = "install-";

// The file system's message for errno, in the words the installer has always used where one exists.
QString SystemErrorText(int errnum);

// Reads the permission bits of `path` (without following a link) and sets them to `attributes` when they
// differ. Throws InstallError when the file cannot be read or changed.
void RestoreAttributes(const QString& path, mode_t attributes);

// Copies `sourcePath` to `destPath`, expanding it when compressed: the data goes to a new temporary file
// in the destination folder, which is renamed over `destPath` only after a complete copy, so a failure
// (a write beyond the file size limit among them) never leaves a partly written or truncated file and an
// older file stays as it was. An existing
// destination without write permission bits is refused with "File access denied" for every user, root
// included, and so is one that a user other than root may not write. `copied` runs once the file is
// in place, and only then. The copy gets `attributes` limited by the process's
// umask. Throws InstallError: "Error while copying files !!" when the data cannot be read, expanded or
// written (a full disk among them), the file system's message when the source cannot be opened or the
// temporary file cannot be created, closed or renamed.
void CopyIntoPlace(const QString& sourcePath, const QString& destPath, mode_t attributes,
                   const std::function<void()>& copied);
// The same for paths in the file system's own bytes.
void CopyIntoPlace(const QByteArray& nativeSourcePath, const QByteArray& nativeDestPath, mode_t attributes,
                   const std::function<void()>& copied);

}  // namespace install
