#pragma once
// What the editors of project lines (tables, speech reports, ladder, telemetry) are built on: the
// project, scripted dialogs, and the lists refresh over an empty module library. Editor is built
// from (project, dialogs, refresh).
#include "app/Project.h"
#include "library/ListsRefresh.h"
#include "library/ModuleLibrary.h"
#include "library/ProjectLists.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace z7::test {

template <typename Editor>
class EditorFixture : public ::testing::Test {
protected:
    Project project;
    ScriptedDialogs dialogs;
    ModuleLibrary library;
    ProjectLists lists;
    ListsRefresh refresh {library, lists};
    Editor editor {project, dialogs, refresh};
};

}  // namespace z7::test
