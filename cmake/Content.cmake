# Builds one package volume from a folder of content sources. Text files are
# packed as they are; a sound is kept as its description of notes, named after
# the file it becomes with ".tones" added ("Startup.ogg.tones"), and srtool
# turns it into the real file. The folder is packed into <out-base>.PK2 and
# .P00; the package is rebuilt when a source or srtool changes.
function(sr_add_package target source_dir out_base)
  # Staged afresh at every configure, so a removed source leaves nothing behind.
  set(stage ${CMAKE_BINARY_DIR}/ContentStage/${target})
  file(REMOVE_RECURSE ${stage})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  set(staged)
  foreach(source ${sources})
    set(in ${source_dir}/${source})
    if(source MATCHES "\\.tones$")
      string(REGEX REPLACE "\\.tones$" "" name ${source})
      set(out ${stage}/${name})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND srtool ogg ${in} ${out}
        DEPENDS srtool ${in}
        COMMENT "Content: ${name}")
    else()
      set(out ${stage}/${source})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
        DEPENDS ${in})
    endif()
    list(APPEND staged ${out})
  endforeach()
  add_custom_command(OUTPUT ${out_base}.PK2 ${out_base}.P00
    COMMAND srtool pack ${stage} ${out_base}
    DEPENDS srtool ${staged}
    COMMENT "Content: packing ${out_base}")
  add_custom_target(${target} ALL DEPENDS ${out_base}.PK2 ${out_base}.P00)
endfunction()
