# The parental gate's "yes, that's it": two quick bell notes rising (G5, C6), short and bright,
# clearly unlike the falling "wrong".
bell a.wav 0.45 784.0
bell b.wav 0.7 1046.5
at b2.wav b.wav 0.1
mixdown m.wav a.wav b2.wav
shape right.wav m.wav pad 0 0.2 reverb 20
finish right.wav
