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

# Every module is built for Windows, and every test folder but those whose cases all arrange the simulated world (its
# state file, its desktops, taskbars and processes) or start the Linux program. Folders of pure rules mixed with such
# cases run their pure files under Wine; the rest is listed file by file below.
set(orivane_skipped_modules)
set(orivane_skipped_tests
    platform  # tests of the simulated world itself (its state file, host folders, signals)
    windows_rules state  # arrange their cases in the simulated world's state file; state's are process tests of the
                         # Linux program
    icons items pins fences settings search  # their commands run on a desk in the simulated world
    overlay window_layer space_switch scanner  # arrange their monitors, windows and desktops in the simulated world
    popups  # arranges the screen, the windows, the monitors and the registry in the simulated world
    layout  # thousands of random layouts of pure geometry: the dev tree's run covers them, Wine would only repeat it
)
set(orivane_windows_excluded_files
    # Arrange their cases in the simulated world.
    config/config_file_forms_test.cpp input/synthetic_test.cpp program/close_requests_test.cpp
    pointer/pointer_watch_test.cpp
    pie/pie_actions_test.cpp pie/pie_controller_test.cpp pie/pie_popups_test.cpp pie/pointer_tracker_test.cpp
    pie/refusal_test.cpp pie/running_bar_test.cpp
    running/activation_test.cpp running/collect_test.cpp running/running_commands_test.cpp
    shellmenu/client_test.cpp shellmenu/host_test.cpp shellmenu/listing_test.cpp shellmenu/targets_test.cpp
    spaces/desktop_guard_test.cpp spaces/drive_list_test.cpp spaces/journal_test.cpp spaces/spaces_test.cpp
    switcher/switcher_app_test.cpp
    webview2/runtime_search_test.cpp
    sysmon/sampler_test.cpp sysmon/sysmon_loop_test.cpp
    taskbar/guard_loop_test.cpp taskbar/recovery_record_test.cpp taskbar/restore_test.cpp
    dock_tray/classic_icons_test.cpp dock_tray/native_tray_state_test.cpp dock_tray/pictures_test.cpp
    dock_tray/task_manager_test.cpp dock_tray/tray_click_test.cpp dock_tray/tray_commands_test.cpp
    dock_tray/tray_dock_watch_test.cpp dock_tray/notification_area_host_test.cpp dock_tray/tray_snapshot_test.cpp
    # Start the Linux program, or a probe of it, as a process through the simulated world.
    program/entry_process_test.cpp program/panic_hook_test.cpp program/page_host_process_test.cpp
    taskbar/guard_process_test.cpp
)

if(ORIVANE_TESTS)
  # GoogleTest from Debian's sources, built for Windows.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)  # makes GTest::*
endif()

# Windows 10 is the oldest system served; its calls (thread names, the UTF-8 code page) are used directly.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)
# Sixteen test files to a unity file may hold more sections than a plain COFF object may.
add_compile_options(-Wa,-mbig-obj)
set(orivane_test_forced_include ${CMAKE_SOURCE_DIR}/cmake/windows_test_env.hpp)

# Single cases that cannot hold on Windows, with the reason; run with --gtest_filter so the list stays visible.
set(orivane_windows_excluded_cases
    # The C runtime removes a variable set to an empty value; Windows has no empty environment values that way.
    EnvVar.PrefersCurrentPrefixAndFallsBackOnInvalidUnicode
    # Its fixture links folders with std::filesystem, whose symbolic links mingw's libstdc++ does not implement.
    LocalFileScope.ServesFilesInsideAndRefusesEveryWayOut
)
