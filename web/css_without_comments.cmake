# The style sheet as the site serves it, without its comments: they are for
# whoever reads the source, and the page's size budget counts every byte.
#   cmake -DIN=anglestep.css -DOUT=site/anglestep.css -P css_without_comments.cmake
file(READ "${IN}" css)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" css "${css}")
string(REGEX REPLACE "\n[ \n]*\n" "\n" css "${css}")
file(WRITE "${OUT}" "${css}")
