# The chest's lid swings open: a short wooden creak that rises, then a bright ping.
tone a.wav 0.35 180-320 sawtooth 0.15
bell p.wav 0.6 1760
at p2.wav p.wav 0.25
mixdown c.wav a.wav p2.wav
shape creak.wav c.wav lowpass 3000 vol 0.8
finish creak.wav
