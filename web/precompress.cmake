# Beside every text and program file of a site folder, the same compressed
# with gzip -9 (NAME.gz), for servers that send a precompressed file as is.
#   cmake -DSITE=folder -DGZIP=/usr/bin/gzip -P precompress.cmake
file(GLOB files "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.css" "${SITE}/*.wasm" "${SITE}/*.webmanifest")
foreach(f ${files})
  execute_process(COMMAND ${GZIP} -9 -n -k -f "${f}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${f} failed")
  endif()
endforeach()
