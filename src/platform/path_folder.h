// The folder part of a file name, by the rules of the system the program is built for: on POSIX
// only '/' separates the parts of a name ("a/b\c.txt" is the file "b\c.txt" in "a"), on Windows
// '/' and '\' both do, and a drive ("C:") stands before the first part.
#ifndef UDCSPLIT_PLATFORM_PATH_FOLDER_H_
#define UDCSPLIT_PLATFORM_PATH_FOLDER_H_

#include <string>
#include <string_view>

namespace udcsplit {

// The folder that holds the file `name`, written as `name` writes it: "." for a bare name, the
// root itself ("/", "C:\") for a file in the root, "C:" for a name relative to a drive's own
// current folder. Separators between the folder and the file are dropped ("a//b" is in "a"), so
// one folder named alike by two names of a run gives one text.
std::string FolderOf(std::string_view name);

}  // namespace udcsplit

#endif  // UDCSPLIT_PLATFORM_PATH_FOLDER_H_
