# The layers of src/ and what each folder may include besides itself: the build's own statement of the
# direction of dependencies. CheckLayers.cmake holds every `#include "..."` of src/ against it, at configure
# time and as the test "layers"; docs/ARCHITECTURE.md explains the table.
#
# Bottom to top. A folder may include itself and the folders its SUMFALL_MAY_INCLUDE_<folder> names, nothing
# else: never a higher layer, nor a folder of its own layer that is not named (so the folders form no cycle). A
# folder missing from the table is an error, so a new folder takes its place here.

# platform: the engine core and its backends. The backends implement the core's interfaces; nothing of the game.
set(SUMFALL_LAYER_platform platform platform/headless platform/fakes platform/sdl platform/web)
set(SUMFALL_MAY_INCLUDE_platform "")
set(SUMFALL_MAY_INCLUDE_platform/headless platform)
set(SUMFALL_MAY_INCLUDE_platform/fakes platform)
set(SUMFALL_MAY_INCLUDE_platform/sdl platform)
set(SUMFALL_MAY_INCLUDE_platform/web platform)

# state: the game's rules and data without a screen: stages, score and progress, the equations, the texts,
# and the learning record of the column facts (facts), which reads the equations to take them apart.
set(SUMFALL_LAYER_state game equations lang facts)
set(SUMFALL_MAY_INCLUDE_game platform)
set(SUMFALL_MAY_INCLUDE_equations platform)
set(SUMFALL_MAY_INCLUDE_lang platform)
set(SUMFALL_MAY_INCLUDE_facts platform equations)

# components: what the screens are made of. The stage's controller (scene) is on top; the wall and the
# controls reach it only through the PlayField interface (field) they are handed.
set(SUMFALL_LAYER_components sounds effects hud menus field wall controls scene)
set(SUMFALL_MAY_INCLUDE_sounds platform)
set(SUMFALL_MAY_INCLUDE_effects platform)
set(SUMFALL_MAY_INCLUDE_hud platform game)
set(SUMFALL_MAY_INCLUDE_menus platform game lang facts)
set(SUMFALL_MAY_INCLUDE_field platform game equations)
set(SUMFALL_MAY_INCLUDE_wall platform game equations hud effects field)
set(SUMFALL_MAY_INCLUDE_controls platform game effects field wall)
set(SUMFALL_MAY_INCLUDE_scene platform game lang hud menus effects field wall controls facts)

# screens: the builders of the screens, and the bot that plays them as a player would.
set(SUMFALL_LAYER_screens screens autoplay)
set(SUMFALL_MAY_INCLUDE_screens platform game equations lang facts sounds effects hud menus field wall controls scene)
set(SUMFALL_MAY_INCLUDE_autoplay ${SUMFALL_MAY_INCLUDE_screens} screens)

# app: start-up (options, backend, first screen) and the loop: the desktop's in app, the browser's entry in
# app/web; both start the game through app/GameStart.
set(SUMFALL_LAYER_app app app/web)
set(SUMFALL_MAY_INCLUDE_app ${SUMFALL_LAYER_platform} ${SUMFALL_LAYER_state} ${SUMFALL_LAYER_components}
                            ${SUMFALL_LAYER_screens})
set(SUMFALL_MAY_INCLUDE_app/web ${SUMFALL_MAY_INCLUDE_app} app)

set(SUMFALL_LAYERS platform state components screens app)
