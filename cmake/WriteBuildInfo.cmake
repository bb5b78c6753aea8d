# Run at every build (cmake -P, from cmake/BuildInfo.cmake): writes OUTPUT, a C++ file naming the
# version and the commit the program is built from, and leaves it untouched when neither changed, so
# nothing else rebuilds.
# -DSOURCE_DIR= -DOUTPUT= -DVERSION= [-DCOMMIT=] (COMMIT set: a tree without git, a source package).
if(NOT COMMIT)
  set(COMMIT unknown)
  set(MODIFIED false)
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(COMMIT "${head}")
    execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND changes)
      set(MODIFIED true)
    endif()
  endif()
else()
  set(MODIFIED false)
endif()
set(text "// Written by cmake/WriteBuildInfo.cmake at build time.
#include \"app/BuildInfo.h\"

namespace app::build {
const char* const kVersion = \"${VERSION}\";
const char* const kCommit = \"${COMMIT}\";
const bool kModified = ${MODIFIED};
} // namespace app::build
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
