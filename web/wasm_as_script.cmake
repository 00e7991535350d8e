# A program's WebAssembly as a classic script that hands its bytes to the
# page (window.anglestepWasm, base64), for a page opened from the disk,
# where the program's own fetch of the .wasm file is refused.
#   cmake -DIN=x.wasm -DOUT=x.wasm.js -DBASE64=/usr/bin/base64 -P wasm_as_script.cmake
execute_process(COMMAND ${BASE64} -w0 ${IN} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 of ${IN} failed")
endif()
file(WRITE "${OUT}" "window.anglestepWasm=\"${text}\";\n")
