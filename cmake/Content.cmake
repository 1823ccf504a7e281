# Builds one package volume from a folder of content sources. Text files are
# packed as they are. Binary files are kept as sources named after the file
# they become, with the source's own extension added, and srtool turns them
# into the real file:
#   images: SVG sources drawn at their own pixel size ("Grill.bmp.svg") or
#           netpbm sources ("Box.mpt.pam"); the target's extension picks the
#           image writer, with its default options
#   sounds: descriptions of notes ("Startup.ogg.tones")
#   particle effects: text descriptions ("Startup.ptc.particles"), with their
#           XML side file kept as text
#   the guests' Spine skeleton: the looks it dresses ("Guest.json.guest")
#   the loot-box screen's skeletons: the one it is ("Wheel.json.lootbox")
#   restaurant 24's skeletons: the one it is ("Wok24.json.noodlebar")
#   restaurant 27's skeletons: the one it is ("Wrap27.json.gyrostand")
#   restaurant 29's skeletons: the one it is ("Loc29Pin.json.bakery")
#   restaurant 28's skeletons: the one it is and its places ("MilkTank.json.soupkitchen")
#   restaurant 35's skeletons: the one it is ("Loc35Teapot.json.samovarcafe")
#   restaurant 33's skeletons: the one it is ("Loc33Scoop.json.coffeeshop")
#   restaurant 25's skeletons: the one it is ("Loc25Soda.json.diner")
#   restaurant 21's skeletons: the one it is ("Loc21Belt.json.espressobar")
#   restaurant 23's skeletons: the one it is ("Loc23Pancake.json.pancakehouse")
#   restaurant 18's skeletons: the one it is ("Loc18Door.json.carvery")
#   restaurant 20's skeletons: the one it is ("Loc20Wrap.json.bentoshop")
#   restaurant 19's skeletons: the one it is ("Wrap19.json.fishshack")
#   restaurant 32's skeletons: the one it is ("Loc32GingerAle0.json.taqueria")
#   restaurant 36's skeletons: the one it is ("Loc36Pan.json.ricebar")
#   the tutorials' skeletons: the one it is ("TutorialGirl.json.tutorial", "TutorialHint.json.tutorial")
#   the interior information's skeletons: the one it is ("EnvInfoPie.json.interior")
#   fonts: bake descriptions ("DejaVuSansMono.fnt.font") naming an outline
#          font Debian installs; a ".vefo" target gets a vector font
# With PROGRAMS <folder>, the program files of the built-in programs are
# written into that folder of the package too (the shader descriptions name
# them). The folder is packed into <out-base>.PK2 and .P00; the package is
# rebuilt when a source or srtool changes.
function(sr_add_package target source_dir out_base)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "PROGRAMS" "")
  set(stage ${CMAKE_BINARY_DIR}/ContentStage/${target})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  set(staged)
  foreach(source ${sources})
    set(in ${source_dir}/${source})
    if(source MATCHES "\\.(pam|ppm|svg)$")
      string(REGEX REPLACE "\\.(pam|ppm|svg)$" "" name ${source})
      string(REGEX MATCH "[^.]+$" writer ${name})
      string(TOLOWER ${writer} writer)
      if(NOT writer MATCHES "^(bmp|mpt|dctz|jpg|jpt|webp)$")
        message(FATAL_ERROR "${in}: no image writer for .${writer}")
      endif()
    elseif(source MATCHES "\\.tones$")
      string(REGEX REPLACE "\\.tones$" "" name ${source})
      set(writer ogg)
    elseif(source MATCHES "\\.(particles|font|guest|lootbox|noodlebar|gyrostand|bakery|soupkitchen|samovarcafe|diner|espressobar|coffeeshop|pancakehouse|carvery|bentoshop|fishshack|taqueria|ricebar|tutorial|interior)$")
      set(writer ${CMAKE_MATCH_1})
      string(REGEX REPLACE "\\.${writer}$" "" name ${source})
    else()
      set(name ${source})
      set(writer "")
    endif()
    set(out ${stage}/${name})
    set(inputs ${in})
    if(writer STREQUAL "font")
      # A font is baked again when the texts it takes its characters from change.
      get_filename_component(in_dir ${in} DIRECTORY)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
      file(STRINGS ${in} from_lines REGEX "^characters-from ")
      foreach(line ${from_lines})
        string(REGEX REPLACE "^characters-from +" "" from ${line})
        get_filename_component(from ${from} ABSOLUTE BASE_DIR ${in_dir})
        if(IS_DIRECTORY ${from})
          file(GLOB_RECURSE from CONFIGURE_DEPENDS ${from}/*)
        endif()
        list(APPEND inputs ${from})
      endforeach()
    endif()
    if(writer)
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND srtool ${writer} ${in} ${out}
        DEPENDS srtool ${inputs}
        COMMENT "Content: ${name}")
    else()
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
        DEPENDS ${in})
    endif()
    list(APPEND staged ${out})
  endforeach()
  if(arg_PROGRAMS)
    set(programs ${stage}/${arg_PROGRAMS})
    add_custom_command(OUTPUT ${programs}/Shader_Simple_VS.cso
      COMMAND ${CMAKE_COMMAND} -E make_directory ${programs}
      COMMAND srtool programs ${programs}
      DEPENDS srtool
      COMMENT "Content: program files in ${arg_PROGRAMS}")
    list(APPEND staged ${programs}/Shader_Simple_VS.cso)
  endif()
  # Staged files stay between configures, so unchanged sources are not built
  # again; one whose source is gone is removed, with the package to repack.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${stage}/*)
  foreach(file ${present})
    string(FIND "${file}" "${programs}/" in_programs)
    if(NOT file IN_LIST staged AND NOT (arg_PROGRAMS AND in_programs EQUAL 0))
      file(REMOVE ${file} ${out_base}.PK2)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${out_base}.PK2 ${out_base}.P00
    COMMAND srtool pack ${stage} ${out_base}
    DEPENDS srtool ${staged}
    COMMENT "Content: packing ${out_base}")
  add_custom_target(${target} ALL DEPENDS ${out_base}.PK2 ${out_base}.P00)
endfunction()
