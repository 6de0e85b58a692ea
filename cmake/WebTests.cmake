# The web page's tests (label web): headless Chromium plays the page that tools/web-build
# built into KAGURA_WEB_PAGE, beside this build's game for the bot's reference run. Off
# unless asked for (./test asks), as they need that build and a browser.
option(KAGURA_WEB_TESTS "Test the web page in headless Chromium (tools/web-build builds it)" OFF)
set(KAGURA_WEB_PAGE ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The web build's folder, for the web tests")
if(NOT KAGURA_WEB_TESTS)
  return()
endif()
foreach(case first-launch-phone first-launch-desktop second-tab bot killed-mid-save quota)
  add_test(NAME web.${case}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/web/web_test.py ${case} --page ${KAGURA_WEB_PAGE}
            --kagura $<TARGET_FILE:kagura> --shots ${CMAKE_CURRENT_BINARY_DIR}/web-shots)
  set_tests_properties(web.${case} PROPERTIES LABELS web TIMEOUT 900)
endforeach()
