/*
 * Marks library symbols as exported or imported on Windows and as visible by default elsewhere.
 */
#ifndef HOSTBASE_UTIL_EXPORT_H
#define HOSTBASE_UTIL_EXPORT_H

#if defined(_WIN32)
#if defined(HOSTBASE_UTIL_BUILD)
#define HOSTBASE_UTIL_EXPORT __declspec(dllexport)
#else
#define HOSTBASE_UTIL_EXPORT __declspec(dllimport)
#endif
#else
#define HOSTBASE_UTIL_EXPORT __attribute__((visibility("default")))
#endif

#endif
