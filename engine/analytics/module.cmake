# The analytics service writes JSON lines from its own thread; without a data directory of its own
# it falls back to the settings store's folder.
target_link_libraries(${PZ_MODULE} ${PZ_SCOPE} engine_core engine_async engine_store
  Threads::Threads nlohmann_json::nlohmann_json)
