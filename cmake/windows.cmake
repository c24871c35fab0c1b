# What the Windows programs carry besides their code: a manifest (UTF-8 as
# the code page of the program, so that names pass whole between the
# program and the system), a version resource and the icon.
