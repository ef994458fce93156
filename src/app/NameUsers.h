#pragma once
// Who names an object of the project (an instance, a BASIC module, a table, a speech report) through
// the names it makes, as the question before deleting it names them.
#include "app/Project.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

struct UsersQuery {
    std::function<bool(std::string_view text)> names;  // a text that names the object
    // The object's own record and lines, which name it without using it.
    int instance = 0;
    std::string basicModule;
    std::string table;
    std::string speechReport;
};

// "ladder rung 3, 12", "the displays", "telemetry", "the tables", "the speech reports", the names of
// the instances and "BASIC module NAME", in that order.
std::vector<std::string> usersOf(const Project& project, const UsersQuery& query);

// "NAME is used by A, B.\nDelete it anyway?", or "Confirm OK to delete?" when nothing uses it.
std::string deleteQuestion(const std::string& name, const std::vector<std::string>& users);

// Whether text names the object called name: the name itself or "name." and more.
bool namesObject(std::string_view text, std::string_view name);

}  // namespace z7
