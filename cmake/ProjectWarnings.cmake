# Compiler warnings as errors on the project's own code: everything added after this file is
# included. Qt's headers come in as system headers and stay quiet. The sanitizer build
# leaves warnings alone, since its instrumentation warns on its own.
option(CORVELLA_WARNINGS_AS_ERRORS "Build the project with -Wall -Wextra -Wpedantic -Werror" ON)
if(CORVELLA_WARNINGS_AS_ERRORS AND NOT CORVELLA_SANITIZE)
    add_compile_options(-Wall -Wextra -Wpedantic -Werror)
endif()
