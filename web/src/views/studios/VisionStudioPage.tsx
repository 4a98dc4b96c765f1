import { PageNotBuilt } from '../PageNotBuilt';

export default function VisionStudioPage() {
  return <PageNotBuilt name="Vision studio" />;
}
