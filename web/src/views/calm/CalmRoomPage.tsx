import { PageNotBuilt } from '../PageNotBuilt';

export default function CalmRoomPage() {
  return <PageNotBuilt name="Calm room" />;
}
