// The project backup's settings: sixteen text values per project under
// "Project Backup Setup\<project>" in the settings tree, written together by the setup dialog and read
// by the backup command.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace backup {

inline constexpr std::string_view kDoGroup = "sghrsbhtey367sergesrgc";
inline constexpr std::string_view kIncludeOtherFiles = "dsfsdafasdf379sdafsdfsdfasdf";
inline constexpr std::string_view kIncludeAllSubfolders = "rtghgfhb376refferferf";
inline constexpr std::string_view kShowProgress = "segesfdgrgerg368sdfhjeq";
inline constexpr std::string_view kCompressLevel = "adsfasdf382efsdf";
inline constexpr std::string_view kStorePath = "sdfvffdvfvfv375olseg";
inline constexpr std::string_view kDefaultName = "dsfsdfasdf383aewfsdfd";
inline constexpr std::string_view kNameTemplate = "rfdfdsfasf387asdfsdaf";
inline constexpr std::string_view kDifferentLocation = "adgjdtrgyd372dafgsdg";

// The day folders, Monday first; with one folder for every day, Monday's is that folder.
inline constexpr std::array<std::string_view, 7> kDayFolders = {
    "asdfasdfasdf388aefsedfdsf", "adsfasdfsdaf389awefdsfsdaf", "sfgbdght373aewgfsedc", "sdasdasad390asdfsdfsd",
    "Project backup friday",     "asdfsfsd380asfsdf",          "dsfdsffdsfd377adsfdfdsdfdsfsdf"};
inline constexpr std::array<std::string_view, 7> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                              "Friday", "Saturday", "Sunday"};

// The answer of a read for a missing key or value.
inline constexpr std::string_view kNotFound = "Not Found";

// The value of the project's key, or "Not Found".
std::string Stored(std::string_view projectName, std::string_view valueName);
// A flag is on unless it reads "0" or "Not Found".
bool IsOn(std::string_view stored);
// The index into kDayFolders of a weekday numbered 1 for Sunday to 7 for Saturday.
int DayIndexOfWeekday(int weekday);

}  // namespace backup
