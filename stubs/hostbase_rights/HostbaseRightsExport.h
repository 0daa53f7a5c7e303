/*
 * Marks library symbols as exported or imported on Windows and as visible with default visibility
 * elsewhere.
 */
#ifndef HOSTBASE_RIGHTS_EXPORT_H
#define HOSTBASE_RIGHTS_EXPORT_H

#if defined(_WIN32)
#if defined(HOSTBASE_RIGHTS_BUILD)
#define HOSTBASE_RIGHTS_EXPORT __declspec(dllexport)
#else
#define HOSTBASE_RIGHTS_EXPORT __declspec(dllimport)
#endif
#else
#define HOSTBASE_RIGHTS_EXPORT __attribute__((visibility("default")))
#endif

#endif
