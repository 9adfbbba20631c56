# Run after the web build links: puts the page's companions beside sumfall.html/.js/.wasm, lists every file
# the page needs and stamps the service worker with a digest of them all.
# Inputs: SITE (the output folder), ASSETS (the build's assets), WEB (src/platform/web), SRC (the sources, whose
# texts decide the font's characters), PYTHON (a python3 with fontTools and brotli).
foreach(v SITE ASSETS WEB SRC PYTHON)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "MakeSite.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${SITE}/assets)
file(COPY ${ASSETS}/ DESTINATION ${SITE}/assets PATTERN "*.ttf" EXCLUDE)
if(NOT EXISTS ${ASSETS}/fonts/DejaVuSans-Bold.ttf)
  message(FATAL_ERROR "The web build needs assets/fonts/DejaVuSans-Bold.ttf: install fonts-dejavu-core and configure again")
endif()
# The page gets the font cut to the characters of the game's texts, as WOFF2 (9 KB instead of 700 KB).
execute_process(COMMAND ${PYTHON} ${WEB}/site/subset_font.py ${ASSETS}/fonts/DejaVuSans-Bold.ttf
                        ${SITE}/assets/fonts/DejaVuSans-Bold.woff2 ${SRC}
                RESULT_VARIABLE subset_result)
if(NOT subset_result EQUAL 0)
  message(FATAL_ERROR "The font could not be cut for the web build (needs python3-fonttools and python3-brotli)")
endif()
# Sprites stretch to the rectangle they are drawn into in every engine.
execute_process(COMMAND ${PYTHON} ${WEB}/site/stretch_sprites.py ${SITE}/assets/sprites RESULT_VARIABLE stretch_result)
if(NOT stretch_result EQUAL 0)
  message(FATAL_ERROR "The web build's sprites could not be marked to stretch")
endif()
# What the main menu, the usual first screen, draws: one file fetched from the page's start and waited for before
# the game starts. The phone profile test fails when the menu draws a picture missing here (it would cost a round
# trip after start-up).
set(FIRST_SCREEN_SPRITES background title pill button_round icon_play icon_guide icon_lang icon_credits icon_share
                         icon_privacy icon_exit icon_web icon_social icon_message icon_video icon_facts)
execute_process(COMMAND ${PYTHON} ${WEB}/site/bundle_sprites.py ${SITE}/assets/sprites ${SITE}/first-screen.json
                        ${FIRST_SCREEN_SPRITES}
                RESULT_VARIABLE bundle_result)
if(NOT bundle_result EQUAL 0)
  message(FATAL_ERROR "The first screen's pictures could not be put in one file")
endif()
configure_file(${WEB}/site/index.html ${SITE}/index.html COPYONLY)
configure_file(${WEB}/site/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
# WebGL painting, fetched only by a page that asks for it (?webgl), so the usual first load does not carry it.
configure_file(${WEB}/site/runtime-gl.js ${SITE}/webgl.js COPYONLY)

# The home-screen icon: the invader's calm face on the game's night blue, a rounded square.
file(READ ${ASSETS}/sprites/face_calm.svg face)
string(REGEX MATCH "viewBox=\"[^\"]*\"" face_viewbox "${face}")
string(REGEX REPLACE "<svg[^>]*>" "<svg x=\"72\" y=\"80\" width=\"368\" height=\"368\" ${face_viewbox}>" face "${face}")
file(WRITE ${SITE}/icon.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\" width=\"512\" height=\"512\">\n"
  "<rect width=\"512\" height=\"512\" rx=\"96\" fill=\"#0B1330\"/>\n${face}</svg>\n")

set(files sumfall.html sumfall.js sumfall.wasm webgl.js index.html manifest.webmanifest icon.svg first-screen.json)
file(GLOB_RECURSE asset_files RELATIVE ${SITE} ${SITE}/assets/*)
list(SORT asset_files)
list(APPEND files ${asset_files})

function(json_list out)
  set(j "")
  foreach(item ${ARGN})
    if(j)
      string(APPEND j ",")
    endif()
    string(APPEND j "\"${item}\"")
  endforeach()
  set(${out} "[${j}]" PARENT_SCOPE)
endfunction()

set(sums "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "The web build has no ${SITE}/${f}")
  endif()
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND sums "${f}:${sum}\n")
endforeach()
json_list(json ${files})
file(WRITE ${SITE}/site-files.json "${json}\n")
string(SHA256 digest "${sums}")
string(SUBSTRING ${digest} 0 16 SITE_DIGEST)
json_list(SITE_FILES ./ site-files.json ${files})
configure_file(${WEB}/site/sw.js.in ${SITE}/sw.js @ONLY)

# gzip and brotli copies beside each file, for servers that send them as they are.
execute_process(COMMAND ${PYTHON} ${WEB}/site/precompress.py ${SITE} RESULT_VARIABLE packed_result)
if(NOT packed_result EQUAL 0)
  message(FATAL_ERROR "The web build's files could not be precompressed (needs python3-brotli)")
endif()
message(STATUS "Web build in ${SITE} (files ${SITE_DIGEST})")
