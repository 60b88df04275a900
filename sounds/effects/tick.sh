# The wheel's click as a face passes the pointer: a short bright wooden tick.
tone a.wav 0.035 2400-1400 square 0.03
tone b.wav 0.05 700-380 sine 0.045
mixdown t.wav a.wav b.wav
shape tick.wav t.wav lowpass 4500 vol 0.7
finish tick.wav
