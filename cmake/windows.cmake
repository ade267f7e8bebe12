# What the Windows (mingw-w64) build uses in place of the host's libraries. Only Boost's headers come from the
# host: through a folder that holds nothing but a link to them, so no other host header can enter.
set(host_boost ${CMAKE_BINARY_DIR}/host-boost)
file(MAKE_DIRECTORY ${host_boost})
file(CREATE_LINK /usr/include/boost ${host_boost}/boost SYMBOLIC)
add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE ${host_boost})
add_library(Boost::headers ALIAS boost_headers)

# Boost.JSON header-only: its sources are compiled once here and every user links this library.
add_library(boost_json_header_only STATIC ${CMAKE_SOURCE_DIR}/cmake/boost_json_header_only.cpp)
target_link_libraries(boost_json_header_only PUBLIC boost_headers)
add_library(Boost::json ALIAS boost_json_header_only)
# Boost.URL the same way, for the page bridge.
add_library(boost_url_header_only STATIC ${CMAKE_SOURCE_DIR}/cmake/boost_url_header_only.cpp)
target_link_libraries(boost_url_header_only PUBLIC boost_headers)
add_library(Boost::url ALIAS boost_url_header_only)

# Every module is built for Windows. Test folders that arrange their cases in the simulated world, or run the Linux
# program, are not: each with its reason.
set(orivane_skipped_modules)
set(orivane_skipped_tests
    platform  # tests of the simulated world itself (its state file, host folders, signals)
    lib       # start the program through a POSIX shell; its pure parts are covered on Linux
    win       # arrange their cases in the simulated world's state file
    app       # process tests of the Linux program
    commands icons items pins fences overlay window_layer shellmenu space_switch input pie settings  # their modules are not built for Windows yet
    scanner spaces  # arrange their desktops in the simulated world
    search    # its module is not built for Windows; its worlds are simulated ones
    sysmon    # its module is not built for Windows; its tests read a /proc and /sys fixture tree
    pie running switcher  # their modules are not built for Windows yet
    taskbar tray  # arrange their taskbars in the simulated world; the guard's process test runs the Linux program
)

if(ORIVANE_TESTS)
  # GoogleTest from Debian's sources, built for Windows.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)  # makes GTest::*
endif()

# Windows 10 is the oldest system served; its calls (thread names, the UTF-8 code page) are used directly.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)
set(orivane_test_forced_include ${CMAKE_SOURCE_DIR}/cmake/windows_test_env.hpp)

# Single cases that cannot hold on Windows, with the reason; run with --gtest_filter so the list stays visible.
set(orivane_windows_excluded_cases
    # The C runtime removes a variable set to an empty value; Windows has no empty environment values that way.
    EnvVar.PrefersCurrentPrefixAndFallsBackOnInvalidUnicode
    # Its fixture links folders with std::filesystem, whose symbolic links mingw's libstdc++ does not implement.
    LocalFileScope.ServesFilesInsideAndRefusesEveryWayOut
)
