// The POSIX calls the tests use, on the Windows C runtime (included first in every Windows test).
#pragma once

#ifdef _WIN32
#ifdef __cplusplus
extern "C" {
#endif
// The environment, in UTF-8, as the plug-in reads it (wide).
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
// Makes a new folder from a template ending in "XXXXXX"; the template then names it.
char* mkdtemp(char* pattern);
#ifdef __cplusplus
}
#endif
#endif
