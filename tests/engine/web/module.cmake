# The browser backend is built by the browser build alone; its pointer translation has no browser
# in it, so the desktop test run checks it too.
target_sources(${PZ_TEST} PRIVATE "${CMAKE_SOURCE_DIR}/engine/backend/web/web_input.cpp")
