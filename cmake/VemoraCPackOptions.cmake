# Read by CPack for each generator before it packages (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
  # Each Debian package's description starts with a summary of its own;
  # CPack would put the project's summary above it.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
