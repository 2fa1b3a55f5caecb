#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>

namespace App {

// krevolt --notifications: the notifications scheduled in the data folder, earliest first, one line
// each ("<local time>  <id>  <title> | <body>"). Returns the exit status.
int PrintNotifications(const Options& options);
void PrintNotifications(const std::filesystem::path& dataDir, std::ostream& out);

} // namespace App
