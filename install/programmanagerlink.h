// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Program Manager link: something that accepts or refuses Program Manager command strings such as
// "[CreateGroup(name)]" and "[AddItem(command line,title)]".

#include <QString>

namespace install {

class ProgramManagerLink {
 public:
  virtual ~ProgramManagerLink() = default;
  // Connects; false when the other side cannot be reached. Opening an open link does nothing.
  virtual bool Open() = 0;
  // Carries out one request (one or more bracketed commands); false when it is refused.
  virtual bool Execute(const QString& command) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Tells the link that the installer has put a file at `path` (absolute), so that a command line naming
  // it is read with the file's name whole, blanks and all.
  virtual void NoteInstalledFile(const QString& path) { (void)path; }
};

}  // namespace install
