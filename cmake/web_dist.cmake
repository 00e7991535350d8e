# `make web-dist`: the site as one archive, anglestep-web-VERSION.tar.gz, that
# unpacks into a folder any static file server can serve. It carries the
# README's pictures in screenshots/, where the AppStream metainfo points, and
# each text and program file once more compressed beside it (NAME.gz).
# Packing only: the site is whatever the page build left in ANGLESTEP_SITE.
# With SOURCE_DATE_EPOCH set, two builds give the same archive.
set(web_dist_name "anglestep-web-${PROJECT_VERSION}")
set(web_dist_stage "${CMAKE_BINARY_DIR}/dist")
set(web_dist_archive "${CMAKE_BINARY_DIR}/${web_dist_name}.tar.gz")
file(GLOB web_dist_screenshots CONFIGURE_DEPENDS "${ANGLESTEP_ROOT}/docs/*.png")
add_custom_target(web-dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${web_dist_stage}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${web_dist_stage}/${web_dist_name}/screenshots"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${ANGLESTEP_SITE}" "${web_dist_stage}/${web_dist_name}"
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dist_screenshots} "${web_dist_stage}/${web_dist_name}/screenshots"
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_dist_stage}/${web_dist_name} -DGZIP=${ANGLESTEP_GZIP}
          -P ${ANGLESTEP_ROOT}/web/precompress.cmake
  COMMAND sh "${ANGLESTEP_ROOT}/packaging/pack-web-dist.sh" "${web_dist_stage}" "${web_dist_name}" "${web_dist_archive}"
  COMMAND ${CMAKE_COMMAND} -E echo "web-dist: ${web_dist_archive}"
  VERBATIM)
add_dependencies(web-dist pages anglestep-en anglestep-nl)
